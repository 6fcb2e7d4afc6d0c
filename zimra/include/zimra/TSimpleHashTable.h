// The framework's chained hash table, keyed by String or by an integer or enumeration.
#pragma once

#include <cstdint>
#include <type_traits>

#include "zimra/CSimpleHashTableTemplateBase.h"
#include "zimra/String.h"

namespace zimra {

// How a key type hashes and compares. Integers and enumerations are their own hash; Strings hash by their
// code points, so equal texts in different encodings meet, and compare exactly, case included.
template <class K, class Enable = void>
struct THashKeyTraits;

template <class K>
struct THashKeyTraits<K, std::enable_if_t<std::is_integral_v<K> || std::is_enum_v<K>>> {
    static uint32_t hash(const K& key) { return static_cast<uint32_t>(key); }
    static bool equal(const K& a, const K& b) { return a == b; }
};

template <>
struct THashKeyTraits<String> {
    static uint32_t hash(const String& key) { return key->getHashCode(); }
    static bool equal(const String& a, const String& b) { return a->compareTo(b.get()) == 0; }
};

// Nodes are chained per bucket, the newest at the head; any walk visits the buckets in index order and
// each chain from its head. No lock: the table belongs to one thread or to its owner's lock.
template <class K, class V, class Traits = THashKeyTraits<K>>
class TSimpleHashTable : public CSimpleHashTableTemplateBase {
public:
    struct Node {
        uint32_t hash;
        K key;
        V value;
        Node* next;
    };

    TSimpleHashTable() = default;
    ~TSimpleHashTable() override { clear(); }

    TSimpleHashTable(const TSimpleHashTable&) = delete;
    TSimpleHashTable& operator=(const TSimpleHashTable&) = delete;

    Node* findNode(const K& key) const {
        uint32_t hash;
        return findNode(key, hash);
    }

    // Also gives the key's hash, for a caller that goes on to insert.
    Node* findNode(const K& key, uint32_t& hash) const {
        hash = Traits::hash(key);
        if (bucketCount == 0)
            return nullptr;
        for (Node* node = buckets[bucketOf(hash)]; node; node = node->next) {
            if (node->hash == hash && Traits::equal(node->key, key))
                return node;
        }
        return nullptr;
    }

    // Inserts, or replaces the value of an existing key; returns the stored value.
    V& put(const K& key, const V& value) {
        uint32_t hash;
        if (Node* node = findNode(key, hash)) {
            node->value = value;
            return node->value;
        }
        if (needsGrowth())
            grow();
        Node*& head = buckets[bucketOf(hash)];
        head = new Node{hash, key, value, head};
        ++count;
        return head->value;
    }

    // False when the key is absent.
    bool remove(const K& key) {
        if (bucketCount == 0)
            return false;
        const uint32_t hash = Traits::hash(key);
        for (Node** link = &buckets[bucketOf(hash)]; *link; link = &(*link)->next) {
            Node* node = *link;
            if (node->hash == hash && Traits::equal(node->key, key)) {
                *link = node->next;
                delete node;
                --count;
                return true;
            }
        }
        return false;
    }

    Node* const* getBuckets() const { return buckets; }

private:
    uint32_t bucketOf(uint32_t hash) const { return hash % static_cast<uint32_t>(bucketCount); }

    // The new bucket array exists before any node moves, so a failed allocation leaves the table whole.
    void grow() {
        const int32_t newCount = grownBucketCount();
        Node** fresh = new Node*[static_cast<size_t>(newCount)]();
        for (int32_t i = 0; i < bucketCount; ++i) {
            Node* node = buckets[i];
            while (node) {
                Node* following = node->next;
                Node*& head = fresh[node->hash % static_cast<uint32_t>(newCount)];
                node->next = head;
                head = node;
                node = following;
            }
        }
        delete[] buckets;
        buckets = fresh;
        bucketCount = newCount;
    }

    void clear() {
        for (int32_t i = 0; i < bucketCount; ++i) {
            Node* node = buckets[i];
            while (node) {
                Node* following = node->next;
                delete node;
                node = following;
            }
        }
        delete[] buckets;
        buckets = nullptr;
        bucketCount = 0;
        count = 0;
    }

    Node** buckets = nullptr;
};

}  // namespace zimra
