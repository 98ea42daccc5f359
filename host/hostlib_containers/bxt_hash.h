// BXT_HASH: the hash map of the suite, with an operations class for hashing and equality.
// Chained buckets; a key goes to bucket OPS::hash(key) % bucket_count(); new entries are appended
// at the tail of their chain. A table starts with 61 buckets and grows to n + n/2 buckets
// (bxt_hash_next_size) as soon as it holds more entries than buckets; growing keeps the relative
// order of entries that land in one bucket. Iteration visits buckets in ascending index and each
// chain front to back, so the order is a pure function of the keys, their insertion order and the
// bucket count: callers may rely on it. Nodes and buckets live on MEM_STL_ALLOCATOR ("STL").
#pragma once

#include "hostlib_alloc/mem.h"
#include "hostlib_common/host_export.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

// Initial bucket count of a table: 61.
HOST_API unsigned bxt_hash_initial_size();
// The bucket count a table of n buckets grows to: n + n/2 (61, 91, 136, 204, ...); at least n + 1.
HOST_API unsigned bxt_hash_next_size(unsigned n);

// The operations class protocol: static unsigned hash(const K&) and static bool equal(const K&,
// const K&). The library's specialisations follow; a key type without one needs its own class.
template <class K, class ENABLE = void> struct BXT_OPS;

// Integral and enum keys hash to their value (as unsigned).
template <class K>
struct BXT_OPS<
    K, typename std::enable_if<std::is_integral<K>::value || std::is_enum<K>::value>::type> {
    static unsigned hash(const K& key) { return static_cast<unsigned>(key); }
    static bool equal(const K& a, const K& b) { return a == b; }
};

// Pointer keys hash to their address shifted right by 3.
template <class T> struct BXT_OPS<T*, void> {
    static unsigned hash(T* const& key) {
        return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(key) >> 3);
    }
    static bool equal(T* const& a, T* const& b) { return a == b; }
};

// Text keys: h = h * 31 + c over the bytes (as unsigned char), starting at 0.
inline unsigned bxt_hash_text(const char* text, size_t length) {
    unsigned h = 0;
    for (size_t i = 0; i < length; ++i)
        h = h * 31u + static_cast<unsigned char>(text[i]);
    return h;
}

template <> struct BXT_OPS<MEM_STL_STRING, void> {
    static unsigned hash(const MEM_STL_STRING& key) {
        return bxt_hash_text(key.data(), key.size());
    }
    static bool equal(const MEM_STL_STRING& a, const MEM_STL_STRING& b) { return a == b; }
};

template <> struct BXT_OPS<std::string, void> {
    static unsigned hash(const std::string& key) { return bxt_hash_text(key.data(), key.size()); }
    static bool equal(const std::string& a, const std::string& b) { return a == b; }
};

// Pair keys: hash(first) * 7 + hash(second).
template <class A, class B> struct BXT_OPS<std::pair<A, B>, void> {
    static unsigned hash(const std::pair<A, B>& key) {
        return BXT_OPS<A>::hash(key.first) * 7u + BXT_OPS<B>::hash(key.second);
    }
    static bool equal(const std::pair<A, B>& a, const std::pair<A, B>& b) {
        return BXT_OPS<A>::equal(a.first, b.first) && BXT_OPS<B>::equal(a.second, b.second);
    }
};

template <class K, class V, class OPS = BXT_OPS<K>> class BXT_HASH {
public:
    typedef K key_type;
    typedef V mapped_type;
    typedef std::pair<const K, V> value_type;

private:
    struct NODE {
        value_type m_value; // the entry
        NODE* m_next;       // next entry of the same bucket, null at the tail
    };
    typedef MEM_STL_ALLOCATOR<NODE> NODE_ALLOCATOR;

    template <bool CONST> class ITERATOR_BASE {
    public:
        typedef std::forward_iterator_tag iterator_category;
        typedef typename BXT_HASH::value_type value_type;
        typedef std::ptrdiff_t difference_type;
        typedef typename std::conditional<CONST, const value_type*, value_type*>::type pointer;
        typedef typename std::conditional<CONST, const value_type&, value_type&>::type reference;
        typedef typename std::conditional<CONST, const BXT_HASH*, BXT_HASH*>::type TABLE;

        ITERATOR_BASE() = default;
        ITERATOR_BASE(TABLE table, unsigned bucket, NODE* node)
            : m_table(table), m_bucket(bucket), m_node(node) {}
        // A mutable iterator converts to a const one.
        template <bool OTHER, class = typename std::enable_if<CONST && !OTHER>::type>
        ITERATOR_BASE(const ITERATOR_BASE<OTHER>& other)
            : m_table(other.m_table), m_bucket(other.m_bucket), m_node(other.m_node) {}

        reference operator*() const { return m_node->m_value; }
        pointer operator->() const { return &m_node->m_value; }
        ITERATOR_BASE& operator++() {
            m_node = m_node->m_next;
            if (m_node == nullptr)
                m_table->next_from(m_bucket + 1, &m_bucket, &m_node);
            return *this;
        }
        ITERATOR_BASE operator++(int) {
            ITERATOR_BASE before = *this;
            ++*this;
            return before;
        }
        template <bool OTHER> bool operator==(const ITERATOR_BASE<OTHER>& other) const {
            return m_node == other.m_node;
        }
        template <bool OTHER> bool operator!=(const ITERATOR_BASE<OTHER>& other) const {
            return m_node != other.m_node;
        }

    private:
        friend class BXT_HASH;
        template <bool> friend class ITERATOR_BASE;
        TABLE m_table = nullptr; // table iterated (not owned)
        unsigned m_bucket = 0;   // bucket of m_node
        NODE* m_node = nullptr;  // current entry; null at the end
    };

public:
    // Iterators stay valid across inserts that do not grow the table and across erases of other
    // entries; references to entries stay valid until the entry is erased (growing relinks nodes).
    typedef ITERATOR_BASE<false> iterator;
    typedef ITERATOR_BASE<true> const_iterator;

    // An empty table with the given number of buckets (at least 1).
    explicit BXT_HASH(unsigned buckets = bxt_hash_initial_size()) { init_buckets(buckets); }
    // A copy has the same bucket count and the same iteration order.
    BXT_HASH(const BXT_HASH& other) {
        init_buckets(other.m_bucket_count);
        copy_entries(other);
    }
    BXT_HASH& operator=(const BXT_HASH& other) {
        if (this != &other)
            copy(other);
        return *this;
    }
    ~BXT_HASH() {
        clear();
        release_buckets();
    }

    // Makes this table a copy of other (bucket count and order included).
    void copy(const BXT_HASH& other) {
        if (this == &other)
            return;
        clear();
        release_buckets();
        init_buckets(other.m_bucket_count);
        copy_entries(other);
    }

    iterator begin() {
        iterator it(this, 0, nullptr);
        next_from(0, &it.m_bucket, &it.m_node);
        return it;
    }
    iterator end() { return iterator(this, m_bucket_count, nullptr); }
    const_iterator begin() const {
        const_iterator it(this, 0, nullptr);
        next_from(0, &it.m_bucket, &it.m_node);
        return it;
    }
    const_iterator end() const { return const_iterator(this, m_bucket_count, nullptr); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The entry of a key, or end().
    iterator find(const K& key) {
        unsigned bucket = bucket_of(key);
        return iterator(this, bucket, find_in(bucket, key));
    }
    const_iterator find(const K& key) const {
        unsigned bucket = bucket_of(key);
        return const_iterator(this, bucket, find_in(bucket, key));
    }
    size_t count(const K& key) const { return find_in(bucket_of(key), key) != nullptr ? 1 : 0; }

    // Inserts the entry unless its key is present; returns the entry of the key and whether it was
    // inserted (an existing value is left alone).
    std::pair<iterator, bool> insert(const value_type& entry) {
        unsigned bucket = bucket_of(entry.first);
        NODE* tail = nullptr;
        for (NODE* node = m_buckets[bucket]; node != nullptr; node = node->m_next) {
            if (OPS::equal(node->m_value.first, entry.first))
                return std::make_pair(iterator(this, bucket, node), false);
            tail = node;
        }
        NODE* node = new_node(entry);
        if (tail == nullptr)
            m_buckets[bucket] = node;
        else
            tail->m_next = node;
        ++m_size;
        if (m_size > m_bucket_count) {
            grow();
            bucket = bucket_of(node->m_value.first);
        }
        return std::make_pair(iterator(this, bucket, node), true);
    }
    std::pair<iterator, bool> insert(const K& key, const V& value) {
        return insert(value_type(key, value));
    }

    // The value of a key; a missing key is inserted with a value-initialised V.
    V& operator[](const K& key) {
        NODE* node = find_in(bucket_of(key), key);
        if (node != nullptr)
            return node->m_value.second;
        return insert(value_type(key, V())).first->second;
    }

    // Removes the entry of a key; returns how many were removed (0 or 1).
    size_t erase(const K& key) {
        unsigned bucket = bucket_of(key);
        NODE* previous = nullptr;
        for (NODE* node = m_buckets[bucket]; node != nullptr; node = node->m_next) {
            if (OPS::equal(node->m_value.first, key)) {
                unlink(bucket, previous, node);
                return 1;
            }
            previous = node;
        }
        return 0;
    }
    // Removes the entry at it (not end()); returns the entry after it in iteration order.
    iterator erase(iterator it) {
        iterator next = it;
        ++next;
        NODE* previous = nullptr;
        for (NODE* node = m_buckets[it.m_bucket]; node != it.m_node; node = node->m_next)
            previous = node;
        unlink(it.m_bucket, previous, it.m_node);
        return next;
    }

    // Removes every entry; the bucket count stays.
    void clear() {
        for (unsigned b = 0; b < m_bucket_count; ++b) {
            NODE* node = m_buckets[b];
            while (node != nullptr) {
                NODE* next = node->m_next;
                delete_node(node);
                node = next;
            }
            m_buckets[b] = nullptr;
        }
        m_size = 0;
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    unsigned bucket_count() const { return m_bucket_count; }

private:
    unsigned bucket_of(const K& key) const { return OPS::hash(key) % m_bucket_count; }

    NODE* find_in(unsigned bucket, const K& key) const {
        for (NODE* node = m_buckets[bucket]; node != nullptr; node = node->m_next)
            if (OPS::equal(node->m_value.first, key))
                return node;
        return nullptr;
    }

    // The first entry in bucket `from` or later.
    void next_from(unsigned from, unsigned* bucket, NODE** node) const {
        for (unsigned b = from; b < m_bucket_count; ++b) {
            if (m_buckets[b] != nullptr) {
                *bucket = b;
                *node = m_buckets[b];
                return;
            }
        }
        *bucket = m_bucket_count;
        *node = nullptr;
    }

    void init_buckets(unsigned buckets) {
        m_bucket_count = buckets == 0 ? 1 : buckets;
        MEM_STL_ALLOCATOR<NODE*> allocator;
        m_buckets = allocator.allocate(m_bucket_count);
        for (unsigned b = 0; b < m_bucket_count; ++b)
            m_buckets[b] = nullptr;
        m_size = 0;
    }

    void release_buckets() {
        MEM_STL_ALLOCATOR<NODE*> allocator;
        allocator.deallocate(m_buckets, m_bucket_count);
        m_buckets = nullptr;
        m_bucket_count = 0;
    }

    // Appends the entries of other, bucket by bucket in chain order, into the same buckets.
    void copy_entries(const BXT_HASH& other) {
        for (unsigned b = 0; b < other.m_bucket_count; ++b) {
            NODE* tail = nullptr;
            for (NODE* node = other.m_buckets[b]; node != nullptr; node = node->m_next) {
                NODE* copied = new_node(node->m_value);
                if (tail == nullptr)
                    m_buckets[b] = copied;
                else
                    tail->m_next = copied;
                tail = copied;
                ++m_size;
            }
        }
    }

    void grow() {
        unsigned new_count = bxt_hash_next_size(m_bucket_count);
        MEM_STL_ALLOCATOR<NODE*> allocator;
        NODE** heads = allocator.allocate(new_count);
        NODE** tails = allocator.allocate(new_count);
        for (unsigned b = 0; b < new_count; ++b) {
            heads[b] = nullptr;
            tails[b] = nullptr;
        }
        // Old buckets in ascending order, chains front to back: entries that meet in a new bucket
        // keep their relative order.
        for (unsigned b = 0; b < m_bucket_count; ++b) {
            NODE* node = m_buckets[b];
            while (node != nullptr) {
                NODE* next = node->m_next;
                unsigned target = OPS::hash(node->m_value.first) % new_count;
                node->m_next = nullptr;
                if (tails[target] == nullptr)
                    heads[target] = node;
                else
                    tails[target]->m_next = node;
                tails[target] = node;
                node = next;
            }
        }
        allocator.deallocate(tails, new_count);
        allocator.deallocate(m_buckets, m_bucket_count);
        m_buckets = heads;
        m_bucket_count = new_count;
    }

    void unlink(unsigned bucket, NODE* previous, NODE* node) {
        if (previous == nullptr)
            m_buckets[bucket] = node->m_next;
        else
            previous->m_next = node->m_next;
        delete_node(node);
        --m_size;
    }

    NODE* new_node(const value_type& entry) {
        NODE_ALLOCATOR allocator;
        NODE* node = allocator.allocate(1);
        try {
            ::new (static_cast<void*>(node)) NODE{entry, nullptr};
        } catch (...) {
            allocator.deallocate(node, 1);
            throw;
        }
        return node;
    }

    void delete_node(NODE* node) {
        node->~NODE();
        NODE_ALLOCATOR allocator;
        allocator.deallocate(node, 1);
    }

    NODE** m_buckets = nullptr;  // bucket heads (owned, MEM_STL_ALLOCATOR)
    unsigned m_bucket_count = 0; // number of buckets
    size_t m_size = 0;           // number of entries
};
