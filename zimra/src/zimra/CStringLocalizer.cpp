// The string localizer: key to text, with a fallback localizer asked for keys it does not hold.
#include "zimra/CStringLocalizer.h"

#include "zimra/Cast.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/IConstEnum.h"
#include "zimra/StringConversion.h"
#include "zimra/CScopedLock.h"
#include "zimra/IMutexFactory.h"

namespace zimra {

CStringLocalizer::CStringLocalizer() : texts(true), mutex(createMutex()) {}

CStringLocalizer::~CStringLocalizer() = default;

void CStringLocalizer::clear() {
    CScopedLock lock(mutex);
    texts.clear();
}

void CStringLocalizer::setFallback(IStringLocalizer* newFallback) {
    for (IStringLocalizer* link = newFallback; link;) {
        if (static_cast<IBase*>(link) == static_cast<IBase*>(this))
            throw CInvalidArgError(String("fallback"), String("CStringLocalizer::setFallback"), this);
        auto* chained = dynamic_cast<CStringLocalizer*>(link);
        link = chained ? chained->fallback.get() : nullptr;
    }
    // Under the lock: a lookup on another thread may be asking the old fallback right now.
    CScopedLock lock(mutex);
    fallback = newFallback;
}

void CStringLocalizer::setText(const String& key, const String& text) {
    CScopedLock lock(mutex);
    texts.setString(key, text);
}

String CStringLocalizer::getText(const String& key, const String& defaultText) {
    CScopedLock lock(mutex);
    const String text = texts.getString(key, String());
    if (!text->isNull())
        return text;
    if (fallback)
        return fallback->getText(key, defaultText);
    return defaultText;
}

std::vector<std::pair<String, String>> CStringLocalizer::getTextsWithPrefix(const String& prefix) {
    CScopedLock lock(mutex);
    std::vector<std::pair<String, String>> found;
    const std::string start = toUtf8Text(prefix);
    P<IConstEnum> names = texts.getNameEnum();
    while (names->hasMoreElements()) {
        const String name(cast<IString>(names->nextConst().get()));
        if (toUtf8Text(name).compare(0, start.size(), start) == 0)
            found.emplace_back(name, texts.getString(name, String()));
    }
    return found;
}

}  // namespace zimra
