/*
 * Pins down the chained hash map CCA_ObjMap, its hash helpers and the CCA_Plex blocks that hold
 * its entries. An entry sits in the bucket given by its hash modulo the bucket count; an insertion
 * creates a table if there is none, grows a full one, and puts the entry at the head of its chain.
 * Bucket numbers, chain order and allocation counts are checked exactly, so a change to them fails
 * here even if lookups still work. Tests that limit allocations lift the limit again with -1.
 */
#include "platform/cca_objmap.h"

#include <gtest/gtest.h>

#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

using Map = CCA_ObjMap<CCA_String, int>;

CCA_String Key(int i) { return CCA_String(("key-" + std::to_string(i)).c_str()); }

// Keys in bucket order, each chain in its order.
std::vector<std::string> Layout(const Map& map) {
  // Entries look like 3:key-7, so comparing two results compares placement and chain order, but
  // not the mapped values.
  std::vector<std::string> out;
  for (unsigned int b = 0; b < map.GetHashTableSize(); ++b) {
    for (Map::Assoc* a = map.GetBucket(b); a; a = a->next) {
      out.push_back(std::to_string(b) + ":" + a->key.c_str());
    }
  }
  return out;
}

TEST(HashSupportTest, CalcHashTableSizeTable) {
  struct Case {
    unsigned int size, expected;
  } cases[] = {{0, 17},       {1, 17},       {17, 17},       {18, 37},         {25, 37},
               {37, 37},      {38, 67},      {1000, 1031},   {2147483659u, 2147483659u},
               {2147483660u, 2147483660u},   {4294967295u, 4294967295u}};
  // Smaller sizes round up to a fixed step, 18 to 37 and 38 to 67, while the two sizes past
  // 2147483659 come back unchanged.
  for (const Case& c : cases) EXPECT_EQ(CalcHashTableSize(c.size), c.expected) << c.size;
}

TEST(HashSupportTest, HashKeyUsesEveryByteWithCase) {
  EXPECT_EQ(HashKey(CCA_String("seal")), HashKey(CCA_String("seal")));
  EXPECT_NE(HashKey(CCA_String("seal")), HashKey(CCA_String("Seal")));
  EXPECT_NE(HashKey(CCA_String("ab")), HashKey(CCA_String("ba")));
  // The explicit length takes in the zero byte, so a hash that stopped at the first zero would
  // give both keys the same value.
  EXPECT_NE(HashKey(CCA_String("a\0b", 3)), HashKey(CCA_String("a")));
}

TEST(HashSupportTest, PlexChainsAndRefusesOverflow) {
  long before = CA_GetLiveAllocationCount();
  CCA_Plex* head = nullptr;
  CCA_Plex* first = CCA_Plex::Create(head, 10, 24);
  CCA_Plex* second = CCA_Plex::Create(head, 10, 24);
  // Create updates the head passed to it: the newest block leads and the older one hangs behind
  // it.
  EXPECT_EQ(head, second);
  EXPECT_EQ(second->next, first);
  EXPECT_EQ(first->next, nullptr);
  EXPECT_EQ(CA_GetLiveAllocationCount(), before + 2);
  // The product is about twice what size_t can hold, so an unchecked byte count would wrap. The
  // throw has to come before head is changed.
  EXPECT_THROW(CCA_Plex::Create(head, std::size_t(-1) / 8, 16), std::bad_alloc);
  EXPECT_EQ(head, second);
  // Follows the next links and frees both blocks; head itself is left dangling.
  head->FreeDataChain();
  EXPECT_EQ(CA_GetLiveAllocationCount(), before);
}

TEST(CcaObjMapTest, TableComesWithTheFirstInsertion) {
  Map map;
  EXPECT_EQ(map.GetHashTableSize(), 17u);
  EXPECT_FALSE(map.HasHashTable());
  int value = 0;
  EXPECT_FALSE(map.Lookup(Key(1), value));
  EXPECT_FALSE(map.RemoveKey(Key(1)));
  EXPECT_FALSE(map.HasHashTable());
  map[Key(1)] = 5;
  EXPECT_TRUE(map.HasHashTable());
  EXPECT_EQ(map.GetHashTableSize(), 17u);
  EXPECT_TRUE(map.Lookup(Key(1), value));
  EXPECT_EQ(value, 5);
  EXPECT_EQ(map[Key(2)], 0);  // created value-initialised
  // Two, because reading Key(2) through operator[] above inserted it.
  EXPECT_EQ(map.GetCount(), 2);
}

TEST(CcaObjMapTest, EntriesComeInBlocksOfTen) {
  Map map;
  long base = CA_GetLiveAllocationCount();
  map[Key(0)] = 0;  // table, first block, key
  EXPECT_EQ(CA_GetLiveAllocationCount(), base + 3);
  for (int i = 1; i < 10; ++i) map[Key(i)] = i;  // keys only
  // The 3 from before plus nine keys: the tenth entry still fits the first block.
  EXPECT_EQ(CA_GetLiveAllocationCount(), base + 12);
  map[Key(10)] = 10;  // second block
  EXPECT_EQ(CA_GetLiveAllocationCount(), base + 14);
}

TEST(CcaObjMapTest, NewEntriesGoToTheHeadOfTheirChain) {
  // Three keys of one bucket.
  std::vector<CCA_String> same;
  unsigned int bucket = HashKey(Key(0)) % 17;
  // Scans numbers upward until three keys share the bucket of Key(0), so the test relies on no
  // particular hash value. Key(0) is the first of them, and three entries are too few to make the
  // table of 17 grow.
  for (int i = 0; same.size() < 3; ++i) {
    if (HashKey(Key(i)) % 17 == bucket) same.push_back(Key(i));
  }
  Map map;
  for (const CCA_String& k : same) map[k] = 1;
  Map::Assoc* a = map.GetBucket(bucket);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->key, same[2]);
  EXPECT_EQ(a->next->key, same[1]);
  EXPECT_EQ(a->next->next->key, same[0]);
  EXPECT_EQ(a->next->next->next, nullptr);
  EXPECT_EQ(a->hash, HashKey(same[2]));
}

TEST(CcaObjMapTest, GrowsWhenCountReachesBucketCount) {
  Map map;
  for (int i = 0; i < 17; ++i) map[Key(i)] = i;
  EXPECT_EQ(map.GetHashTableSize(), 17u);
  // The size asked for is the count plus half of it in whole numbers: 17 + 8 = 25 here, and 37 +
  // 18 = 55 further down.
  map[Key(17)] = 17;  // count 17 reached 17: CalcHashTableSize(25)
  EXPECT_EQ(map.GetHashTableSize(), 37u);
  for (int i = 18; i < 37; ++i) map[Key(i)] = i;
  EXPECT_EQ(map.GetHashTableSize(), 37u);
  map[Key(37)] = 37;  // count 37 reached 37: CalcHashTableSize(55)
  EXPECT_EQ(map.GetHashTableSize(), 67u);
  for (int i = 0; i <= 37; ++i) {
    int value = -1;
    ASSERT_TRUE(map.Lookup(Key(i), value)) << i;
    EXPECT_EQ(value, i);
  }
  // Growth has to move entries to the chain named by their stored hash modulo 67; one left in its
  // old bucket would be missed by lookups.
  for (unsigned int b = 0; b < map.GetHashTableSize(); ++b) {
    for (Map::Assoc* a = map.GetBucket(b); a; a = a->next) EXPECT_EQ(a->hash % 67, b);
  }
}

TEST(CcaObjMapTest, RemovingTheLastEntryEmptiesTheMap) {
  Map map;
  long base = CA_GetLiveAllocationCount();
  for (int i = 0; i < 20; ++i) map[Key(i)] = i;
  for (int i = 0; i < 19; ++i) ASSERT_TRUE(map.RemoveKey(Key(i)));
  EXPECT_FALSE(map.RemoveKey(Key(0)));
  EXPECT_TRUE(map.HasHashTable());
  // Freed entries are recycled: no new block for the next key.
  long before_reuse = CA_GetLiveAllocationCount();
  map[Key(100)] = 1;
  EXPECT_EQ(CA_GetLiveAllocationCount(), before_reuse + 1);
  EXPECT_TRUE(map.RemoveKey(Key(100)));

  // Key(19) is the last entry, so its removal frees the table and the blocks. The count of 37,
  // reached at the 18th insertion, is kept for the next table.
  EXPECT_TRUE(map.RemoveKey(Key(19)));
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_FALSE(map.HasHashTable());
  EXPECT_EQ(map.GetHashTableSize(), 37u);  // the bucket count stays
  EXPECT_EQ(CA_GetLiveAllocationCount(), base);
  map[Key(1)] = 1;
  EXPECT_EQ(map.GetHashTableSize(), 37u);
}

TEST(CcaObjMapTest, CopiesKeepBucketsAndChainOrder) {
  Map map;
  for (int i = 0; i < 30; ++i) map[Key(i)] = i * 2;
  Map copy(map);
  EXPECT_EQ(copy.GetHashTableSize(), map.GetHashTableSize());
  // New entries go to the head of a chain, so copying by plain insertion in walking order would
  // reverse each chain.
  EXPECT_EQ(Layout(copy), Layout(map));
  int value = 0;
  EXPECT_TRUE(copy.Lookup(Key(29), value));
  EXPECT_EQ(value, 58);

  Map assigned;
  assigned[Key(99)] = 1;
  assigned = map;
  // The target began with 17 buckets and one entry; equal layouts mean that its old content went
  // and the source's placement was taken over.
  EXPECT_EQ(Layout(assigned), Layout(map));
  EXPECT_FALSE(assigned.Lookup(Key(99), value));

  Map empty;
  Map from_empty(empty);
  EXPECT_FALSE(from_empty.HasHashTable());
}

TEST(CcaObjMapTest, IteratesEveryEntryOnce) {
  Map map;
  for (int i = 0; i < 25; ++i) map[Key(i)] = i;
  std::set<int> seen;
  Map::Position pos = map.GetStartPosition();
  while (pos) {
    CCA_String key;
    int value;
    // Fills key and value from the current entry and moves pos on; pos turns null after the last
    // one.
    map.GetNextAssoc(pos, key, value);
    EXPECT_EQ(key, Key(value));
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 25u);
  EXPECT_EQ(Map().GetStartPosition(), nullptr);
}

TEST(CcaObjMapTest, OutOfMemoryLeavesTheMapUsable) {
  Map map;
  CA_SetAllocationFailAfter(0);
  EXPECT_THROW(map[Key(1)] = 1, std::bad_alloc);
  CA_SetAllocationFailAfter(-1);
  EXPECT_EQ(map.GetCount(), 0);
  // Built before the limit is set, so that the one permitted allocation goes to the table and not
  // to this string.
  CCA_String key = Key(2);
  CA_SetAllocationFailAfter(1);  // the table, then the block fails
  EXPECT_THROW(map[key] = 1, std::bad_alloc);
  CA_SetAllocationFailAfter(-1);
  EXPECT_EQ(map.GetCount(), 0);
  // The same key must go in after the failure, so the failed attempt may leave no half-made entry
  // behind.
  map[key] = 3;
  EXPECT_EQ(map[key], 3);
}

TEST(CcaObjMapTest, CopiesUnderMemoryPressureLeakNothing) {
  Map map;
  for (int i = 0; i < 25; ++i) map[Key(i)] = i;
  // Each pass permits one more allocation than the last, from 0 to 39, so the copy is cut off at a
  // later point each time.
  for (long allowed = 0; allowed < 40; ++allowed) {
    CA_SetAllocationFailAfter(allowed);
    try {
      // No destructor runs for an object whose constructor throws, so the copy constructor itself
      // has to release the blocks and keys made so far.
      Map copy(map);
      CA_SetAllocationFailAfter(-1);
      EXPECT_EQ(Layout(copy), Layout(map));
    } catch (const std::bad_alloc&) {
    }
    // A copy that threw skipped the reset inside the try block, so the limit is lifted here for
    // both outcomes.
    CA_SetAllocationFailAfter(-1);
  }
}

}  // namespace
