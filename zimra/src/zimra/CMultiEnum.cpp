// Chains of enumerators.
#include "zimra/CMultiEnum.h"

#include "zimra/CEndOfEnumError.h"
#include "zimra/CInvalidObjectStateError.h"

namespace zimra {

namespace detail {

template <class Sub>
void CMultiEnumChain<Sub>::add(const P<Sub>& sub) {
    subs.push_back(sub);
    const int32_t subCount = sub->getCount();
    if (subCount == -1)
        total = -1;
    else if (total != -1)
        total += subCount;
}

template <class Sub>
void CMultiEnumChain<Sub>::advance() {
    if (active && !active->hasMoreElements()) {
        active.reset();
        ++position;
    }
    while (!active && position < subs.size()) {
        active = subs[position];
        if (!active->hasMoreElements()) {
            active.reset();
            ++position;
        }
    }
}

template <class Sub>
bool CMultiEnumChain<Sub>::hasMore() {
    started = true;
    advance();
    return static_cast<bool>(active);
}

template <class Sub>
int32_t CMultiEnumChain<Sub>::count() {
    started = true;
    return total;
}

template <class Sub>
Sub* CMultiEnumChain<Sub>::current() {
    started = true;
    advance();
    return active.get();
}

template <class Sub>
void CMultiEnumChain<Sub>::rewind() {
    started = true;
    position = 0;
    active.reset();
}

template class CMultiEnumChain<IEnum>;
template class CMultiEnumChain<IConstEnum>;

}  // namespace detail

void CMultiEnum::addSubEnum(const P<IEnum>& sub) {
    if (chain.isStarted())
        throw CInvalidObjectStateError(
            "No more sub enums can be added to a multi enum after one of its IEnum methods has been called.",
            this);
    chain.add(sub);
}

P<IBase> CMultiEnum::next() {
    IEnum* sub = chain.current();
    if (!sub)
        throw CEndOfEnumError(this);
    return sub->next();
}

void CConstMultiEnum::addSubEnum(const P<IConstEnum>& sub) {
    if (chain.isStarted())
        throw CInvalidObjectStateError(
            "No more sub enums can be added to a multi enum after one of its IConstEnum methods has been "
            "called.",
            this);
    chain.add(sub);
}

PC<IBase> CConstMultiEnum::nextConst() {
    IConstEnum* sub = chain.current();
    if (!sub)
        throw CEndOfEnumError(this);
    return sub->nextConst();
}

}  // namespace zimra
