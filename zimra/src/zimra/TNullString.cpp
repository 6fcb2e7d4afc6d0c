// The shared null strings and the shared empty UTF-8 string, registered with the object factory.
#include "zimra/TNullString.h"

#include "zimra/CCPString.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CLatin1String.h"
#include "zimra/CUTF16String.h"
#include "zimra/CUTF32String.h"
#include "zimra/CUTF8String.h"
#include "zimra/CWCharString.h"

namespace zimra {

namespace {

const P<IString>& shared(const void* key, CGlobalObjFactory::Creator<IString> creator) {
    P<CGlobalObjFactory> factory = CGlobalObjFactory::getInstance();
    return factory->getOrCreate<IString>(key, creator);
}

template <class S, class... Args>
P<IString>& make(P<IString>& out, Args... args) {
    out = P<IString>::adopt(new S(args...));
    return out;
}

const uint8_t kZeros[4] = {};

}  // namespace

const P<IString>& getNullUTF8String() {
    static int key = 0;
    return shared(&key, [](P<IString>& out) -> P<IString>& {
        return make<TNullString<unsigned char, CUTF8String>>(out, "", -1, -1, CString::kCopy);
    });
}

const P<IString>& getNullWCharString() {
    static int key = 0;
    return shared(&key, [](P<IString>& out) -> P<IString>& {
        return make<TNullString<char16_t, CWCharString>>(out, u"", -1, -1, CString::kCopy);
    });
}

const P<IString>& getNullCodePageString() {
    static int key = 0;
    return shared(&key, [](P<IString>& out) -> P<IString>& {
        return make<TNullString<unsigned char, CCPString>>(out, "", -1, -1, CString::kCopy);
    });
}

const P<IString>& getNullLatin1String() {
    static int key = 0;
    return shared(&key, [](P<IString>& out) -> P<IString>& {
        return make<TNullString<char, CLatin1String>>(out, "", -1, CString::kCopy);
    });
}

const P<IString>& getNullUTF16String() {
    static int key = 0;
    return shared(&key, [](P<IString>& out) -> P<IString>& {
        return make<TNullString<unsigned char, CUTF16String>>(out, kZeros, -1, -1, CString::kCopy);
    });
}

const P<IString>& getNullUTF32String() {
    static int key = 0;
    return shared(&key, [](P<IString>& out) -> P<IString>& {
        return make<TNullString<char32_t, CUTF32String>>(out, U"", -1, CString::kCopy);
    });
}

const P<IString>& getEmptyUTF8String() {
    static int key = 0;
    return shared(&key, [](P<IString>& out) -> P<IString>& {
        return make<CUTF8String>(out, "", -1, -1, CString::kReference);
    });
}

}  // namespace zimra
