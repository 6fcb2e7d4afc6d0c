// The global object factory: creates every service and singleton on its first request and destroys them
// newest first.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "zimra/CObject.h"
#include "zimra/CScopedLock.h"
#include "zimra/IMutexFactory.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"

namespace zimra {

class CGlobalObjFactory : public CObject {
public:
    // Owns one registered object through a cell that never moves, so references to the cell stay valid for
    // the holder's whole life.
    class IPtrHolder {
    public:
        virtual ~IPtrHolder() = default;
        virtual void destroy() { delete this; }
        // The holder's P<T> cell.
        virtual void* get() = 0;
    };

    template <class T>
    class CPtrHolderImpl : public IPtrHolder {
    public:
        CPtrHolderImpl() : cell(new P<T>()) {}
        ~CPtrHolderImpl() override { delete cell; }
        CPtrHolderImpl(const CPtrHolderImpl&) = delete;
        CPtrHolderImpl& operator=(const CPtrHolderImpl&) = delete;
        void* get() override { return cell; }
        P<T>* cell;
    };

    // A creator stores a new object in its argument and returns that same reference.
    template <class T>
    using Creator = P<T>& (*)(P<T>&);

    CGlobalObjFactory();
    ~CGlobalObjFactory() override;

    // The process's factory; never null once the call returns. Made on the first call.
    static P<CGlobalObjFactory>& getInstance();

    // Held while the factory itself is made; the framework's threads lock it too.
    static P<IMutex>& getGlobalCreationMutex();

    // The object registered under `key` (the address of a static that belongs to one accessor), made by
    // `creator` on the first request. A creator that throws registers nothing; one that leaves its argument
    // empty registers null for good. At most one creator runs at a time; a creator may request other
    // objects on its own thread, which then finish their registration first.
    template <class T>
    P<T>& getOrCreate(const void* key, Creator<T> creator);

    // The accessor of the object registered for T under T's own key, made by createSingleton<T>.
    template <class T>
    static P<T>& get();

    // Destroys every registered object now, newest first, and empties the registry; later requests create
    // their objects anew. No other thread may use the factory meanwhile.
    void destroyAll();

private:
    IPtrHolder* find(const void* key) const;
    IPtrHolder* lookup(const void* key) const;
    void registerHolder(const void* key, std::unique_ptr<IPtrHolder> holder);

    template <class T>
    static P<T>& cellOf(IPtrHolder* holder) {
        return *static_cast<P<T>*>(holder->get());
    }

    template <class T>
    static inline int accessorKey = 0;

    std::map<std::uintptr_t, IPtrHolder*> objects;
    std::deque<std::pair<const void*, IPtrHolder*>> creationOrder;  // oldest first
    P<IMutexFactory> mutexFactory;
    P<IMutex> creationMutex;
    P<IMutex> mapMutex;
};

template <class T>
P<T>& CGlobalObjFactory::getOrCreate(const void* key, Creator<T> creator) {
    if (IPtrHolder* holder = lookup(key))
        return cellOf<T>(holder);
    CScopedLock creating(creationMutex);
    // Entries are added only under the creation mutex, so the map cannot change during this search.
    if (!find(key)) {
        P<T> made;
        {
            P<T> out;
            made = std::move(creator(out));
        }
        auto holder = std::make_unique<CPtrHolderImpl<T>>();
        *holder->cell = made;
        registerHolder(key, std::move(holder));
    }
    return cellOf<T>(lookup(key));
}

template <class T>
P<T>& CGlobalObjFactory::get() {
    P<CGlobalObjFactory> factory = getInstance();
    return factory->getOrCreate<T>(&accessorKey<T>, &createSingleton<T>);
}

// The accessor of a service or singleton: CGlobalObjFactory::get<T>().
template <class T>
P<T>& get() {
    return CGlobalObjFactory::get<T>();
}

}  // namespace zimra
