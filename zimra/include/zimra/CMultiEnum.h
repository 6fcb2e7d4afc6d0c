// Enumerators over a chain of other enumerators, walked in the order they were added.
#pragma once

#include <vector>

#include "zimra/CObject.h"
#include "zimra/IConstEnum.h"

namespace zimra {

namespace detail {

// The chain walk shared by the writable and the read-only form. Sub-enumerators are added before the first
// use; reset rewinds the chain, not the sub-enumerators themselves.
template <class Sub>
class CMultiEnumChain {
public:
    bool isStarted() const { return started; }
    void add(const P<Sub>& sub);
    bool hasMore();
    int32_t count();
    Sub* current();  // the sub-enumerator that has the next element, or null at the end
    void rewind();

private:
    void advance();

    std::vector<P<Sub>> subs;
    P<Sub> active;
    size_t position = 0;
    int32_t total = 0;
    bool started = false;
};

}  // namespace detail

class CMultiEnum : public CObject, public virtual IEnum {
public:
    // Fails with CInvalidObjectStateError once any enumerator operation has been called.
    void addSubEnum(const P<IEnum>& sub);

    bool hasMoreElements() override { return chain.hasMore(); }
    int32_t getCount() override { return chain.count(); }
    P<IBase> next() override;
    PC<IBase> nextConst() override { return next(); }
    void reset() override { chain.rewind(); }

private:
    detail::CMultiEnumChain<IEnum> chain;
};

class CConstMultiEnum : public CObject, public virtual IConstEnum {
public:
    // Fails with CInvalidObjectStateError once any enumerator operation has been called.
    void addSubEnum(const P<IConstEnum>& sub);

    bool hasMoreElements() override { return chain.hasMore(); }
    int32_t getCount() override { return chain.count(); }
    PC<IBase> nextConst() override;
    void reset() override { chain.rewind(); }

private:
    detail::CMultiEnumChain<IConstEnum> chain;
};

}  // namespace zimra
