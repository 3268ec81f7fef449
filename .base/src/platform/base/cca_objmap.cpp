/*
 * Supports hash maps with a string hash, a choice of table size and chained blocks of raw storage.
 */
#include "platform/cca_objmap.h"

#include <cstdint>

unsigned int HashKey(const CCA_String& key) {
  // FNV-1a over the bytes.
  uint32_t hash = 2166136261u;
  for (int i = 0; i < key.GetLength(); ++i) {
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, so hashes
    // agree across platforms.
    hash ^= static_cast<unsigned char>(key.GetAt(i));
    hash *= 16777619u;
  }
  return hash;
}

// Picks the first prime not below the request: 17 stays 17 and 18 becomes 37. Beyond the last
// prime the size is returned as given.
unsigned int CalcHashTableSize(unsigned int size) {
  // Roughly doubling primes; the map starts at the first.
  static const unsigned int kPrimes[] = {
      17u,        37u,        67u,        131u,       257u,        521u,       1031u,
      2053u,      4099u,      8209u,      16411u,     32771u,      65537u,     131101u,
      262147u,    524309u,    1048583u,   2097169u,   4194319u,    8388617u,   16777259u,
      33554467u,  67108879u,  134217757u, 268435459u, 536870923u,  1073741827u, 2147483659u};
  for (unsigned int prime : kPrimes) {
    if (prime >= size) return prime;
  }
  return size;
}

// Header and elements share one block, which becomes the new head of the chain. Both throws come
// before head is touched.
CCA_Plex* CCA_Plex::Create(CCA_Plex*& head, std::size_t count, std::size_t size) {
  if (size != 0 && count > (SIZE_MAX - sizeof(CCA_Plex)) / size) throw std::bad_alloc();
  void* block = CA_AllocMemory(sizeof(CCA_Plex) + count * size);
  if (!block) throw std::bad_alloc();
  CCA_Plex* plex = static_cast<CCA_Plex*>(block);
  plex->next = head;
  head = plex;
  return plex;
}

// Reads next before freeing its holder. This block is freed too, so the caller's head pointer is
// dangling afterwards.
void CCA_Plex::FreeDataChain() {
  CCA_Plex* plex = this;
  while (plex) {
    CCA_Plex* next = plex->next;
    CA_FreeMemory(plex);
    plex = next;
  }
}
