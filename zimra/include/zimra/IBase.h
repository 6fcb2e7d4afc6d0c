// The root interface of every framework object: reference counting, the cast hook and a describing text.
#pragma once

#include <typeinfo>

namespace zimra {

class IBase;
class String;

// One object of the list of aggregated objects that queryCast may hand back. The nodes belong to the
// answering object and stay valid while it lives.
struct CastListNode {
    IBase* object = nullptr;
    void* reserved = nullptr;  // never read by the cast
    CastListNode* next = nullptr;
};

// Every interface derives from IBase as a virtual base, so one object has exactly one IBase part however
// many interfaces it implements. Counting is const so that holders of read-only objects can share them.
class IBase {
public:
    virtual ~IBase() = default;

    virtual void addRef() const = 0;
    virtual void release() const = 0;

    // Answers whether the object may be seen as `target`. It may name a delegate that answers instead,
    // or a list of aggregated objects to try after itself. Callers set both outs to null beforehand.
    virtual bool queryCast(const std::type_info& target, IBase*& delegate,
                           CastListNode*& aggregates) const = 0;

    // A text that describes the object (include zimra/String.h to call it).
    virtual String toString() const = 0;

protected:
    IBase() = default;
    IBase(const IBase&) = default;
    IBase& operator=(const IBase&) = default;
};

}  // namespace zimra
