#ifndef VARNEL_PLATFORM_CCA_OBJMAP_H_
#define VARNEL_PLATFORM_CCA_OBJMAP_H_

#include <cstddef>
#include <new>

#include "ca_export.h"
#include "ca_object.h"
#include "cca_mutex.h"
#include "cca_string.h"

// Hash of a string key (its bytes, case-sensitive).
CA_EXPORT unsigned int HashKey(const CCA_String& key);
// A good bucket count for about `size` entries: the smallest tabled prime
// that is not below `size` (17 stays 17), or `size` itself beyond the table.
CA_EXPORT unsigned int CalcHashTableSize(unsigned int size);

// A chain of raw blocks; entries of a map are carved out of them.
struct CA_EXPORT CCA_Plex {
  CCA_Plex* next;
  void* data() { return this + 1; }
  // A new block of `count` elements of `size` bytes linked at the head of
  // `head`. Throws std::bad_alloc when memory is exhausted or the size overflows.
  static CCA_Plex* Create(CCA_Plex*& head, std::size_t count, std::size_t size);
  // Frees this block and all that follow it.
  void FreeDataChain();
};

// Hash map of the platform: buckets chained, entries taken from blocks and
// recycled through a free list. Keys need HashKey and Compare.
template <class KEY, class VALUE>
class CCA_ObjMap : public CCA_MutexObject {
 public:
  struct Assoc {
    Assoc* next;
    unsigned int hash;
    KEY key;
    VALUE value;
  };
  // Opaque iteration position; null at the end.
  typedef Assoc* Position;

  explicit CCA_ObjMap(int blockSize = 10) : block_size_(blockSize > 0 ? blockSize : 10) {}
  CCA_ObjMap(const CCA_ObjMap& other) : CCA_MutexObject() {
    // No destructor runs for a constructor that throws: release here.
    try {
      CopyFrom(other);
    } catch (...) {
      RemoveAll();
      throw;
    }
  }
  CCA_ObjMap& operator=(const CCA_ObjMap& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  ~CCA_ObjMap() override { RemoveAll(); }

  int GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  unsigned int GetHashTableSize() const { return table_size_; }
  bool HasHashTable() const { return table_ != nullptr; }

  bool Lookup(const KEY& key, VALUE& value) const {
    unsigned int hash;
    Assoc* assoc = GetAssocAt(key, hash);
    if (!assoc) return false;
    value = assoc->value;
    return true;
  }

  // The value of `key`, created value-initialised when absent.
  VALUE& operator[](const KEY& key) {
    unsigned int hash;
    Assoc* assoc = GetAssocAt(key, hash);
    if (assoc) return assoc->value;
    if (!table_) InitHashTable(CalcHashTableSize(table_size_));
    assoc = NewAssoc(key);
    // NewAssoc may have grown the table: place by the current size.
    assoc->hash = hash;
    unsigned int bucket = hash % table_size_;
    assoc->next = table_[bucket];
    table_[bucket] = assoc;
    return assoc->value;
  }
  void SetAt(const KEY& key, const VALUE& value) { (*this)[key] = value; }

  // Removes `key`; false when absent. Removing the last entry empties the map.
  bool RemoveKey(const KEY& key) {
    if (!table_) return false;
    unsigned int hash = HashKey(key);
    Assoc** link = &table_[hash % table_size_];
    for (Assoc* assoc = *link; assoc; link = &assoc->next, assoc = assoc->next) {
      if (assoc->key.Compare(key) == 0) {
        *link = assoc->next;
        FreeAssoc(assoc);
        return true;
      }
    }
    return false;
  }

  // Releases the table, keys and blocks (not what values point to), under
  // the map's own lock. The bucket count stays.
  void RemoveAll() {
    CCA_MutexLock lock(*this);
    if (table_) {
      for (unsigned int i = 0; i < table_size_; ++i) {
        for (Assoc* assoc = table_[i]; assoc; assoc = assoc->next) DestroyAssoc(assoc);
      }
      CA_FreeMemory(table_);
      table_ = nullptr;
    }
    count_ = 0;
    free_list_ = nullptr;
    if (blocks_) blocks_->FreeDataChain();
    blocks_ = nullptr;
  }

  Position GetStartPosition() const { return count_ == 0 ? nullptr : FirstFrom(0); }
  // Returns the entry at `position` and moves it to the next one.
  void GetNextAssoc(Position& position, KEY& key, VALUE& value) const {
    Assoc* assoc = position;
    key = assoc->key;
    value = assoc->value;
    position = assoc->next ? assoc->next : FirstFrom(assoc->hash % table_size_ + 1);
  }
  // Entries of bucket `index` in chain order (for copying and tests).
  Assoc* GetBucket(unsigned int index) const { return table_ ? table_[index] : nullptr; }

 private:
  Assoc* FirstFrom(unsigned int bucket) const {
    for (; table_ && bucket < table_size_; ++bucket) {
      if (table_[bucket]) return table_[bucket];
    }
    return nullptr;
  }

  void InitHashTable(unsigned int size) {
    Assoc** table = static_cast<Assoc**>(CA_AllocMemory(sizeof(Assoc*) * size));
    if (!table) throw std::bad_alloc();
    for (unsigned int i = 0; i < size; ++i) table[i] = nullptr;
    CA_FreeMemory(table_);
    table_ = table;
    table_size_ = size;
  }

  void Rehash(unsigned int size) {
    Assoc** old = table_;
    unsigned int old_size = table_size_;
    table_ = nullptr;
    try {
      InitHashTable(size);
    } catch (...) {
      table_ = old;
      throw;
    }
    for (unsigned int i = 0; i < old_size; ++i) {
      Assoc* assoc = old[i];
      while (assoc) {
        Assoc* next = assoc->next;
        unsigned int bucket = assoc->hash % table_size_;
        assoc->next = table_[bucket];
        table_[bucket] = assoc;
        assoc = next;
      }
    }
    CA_FreeMemory(old);
  }

  Assoc* NewAssoc(const KEY& key) {
    if (static_cast<unsigned int>(count_) >= table_size_) {
      unsigned int grown = CalcHashTableSize(count_ + count_ / 2);
      if (grown > table_size_) Rehash(grown);
    }
    if (!free_list_) {
      CCA_Plex* block = CCA_Plex::Create(blocks_, block_size_, sizeof(Assoc));
      Assoc* assoc = static_cast<Assoc*>(block->data()) + (block_size_ - 1);
      for (int i = block_size_ - 1; i >= 0; --i, --assoc) {
        assoc->next = free_list_;
        free_list_ = assoc;
      }
    }
    Assoc* assoc = free_list_;
    new (&assoc->key) KEY(key);
    new (&assoc->value) VALUE();
    free_list_ = assoc->next;
    ++count_;
    return assoc;
  }

  static void DestroyAssoc(Assoc* assoc) {
    assoc->key.~KEY();
    assoc->value.~VALUE();
  }

  void FreeAssoc(Assoc* assoc) {
    DestroyAssoc(assoc);
    assoc->next = free_list_;
    free_list_ = assoc;
    if (--count_ == 0) RemoveAll();
  }

  Assoc* GetAssocAt(const KEY& key, unsigned int& hash) const {
    hash = HashKey(key);
    if (!table_) return nullptr;
    for (Assoc* assoc = table_[hash % table_size_]; assoc; assoc = assoc->next) {
      if (assoc->hash == hash && assoc->key.Compare(key) == 0) return assoc;
    }
    return nullptr;
  }

  // Same bucket count and block size; entries bucket by bucket in ascending
  // order and, within a bucket, in the source's chain order.
  void CopyFrom(const CCA_ObjMap& other) {
    RemoveAll();
    table_size_ = other.table_size_;
    block_size_ = other.block_size_;
    if (!other.table_ || !other.blocks_) return;
    InitHashTable(table_size_);
    for (unsigned int i = 0; i < other.table_size_; ++i) {
      Assoc** tail = &table_[i];
      for (Assoc* src = other.table_[i]; src; src = src->next) {
        Assoc* assoc = NewAssoc(src->key);
        assoc->hash = src->hash;
        assoc->value = src->value;
        assoc->next = nullptr;
        *tail = assoc;
        tail = &assoc->next;
      }
    }
  }

  Assoc** table_ = nullptr;
  unsigned int table_size_ = 17;
  int count_ = 0;
  Assoc* free_list_ = nullptr;
  CCA_Plex* blocks_ = nullptr;
  int block_size_;
};

#endif  // VARNEL_PLATFORM_CCA_OBJMAP_H_
