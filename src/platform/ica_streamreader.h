#ifndef VARNEL_PLATFORM_ICA_STREAMREADER_H_
#define VARNEL_PLATFORM_ICA_STREAMREADER_H_

#include <cstddef>

#include "ca_export.h"

// A readable byte stream. Readers are released with Release(), never delete.
class CA_EXPORT ICA_StreamReader {
 public:
  // A reader over memory. With `takeOver` 0 the bytes are read in place and
  // must outlive the reader; with 1 the reader owns them and frees them with
  // CA_FreeMemory. Null data gives an empty reader. Null only when memory is
  // exhausted; the bytes then stay the caller's.
  static ICA_StreamReader* CreateMemoryStreamReader(const unsigned char* data, std::size_t size,
                                                    int takeOver);

  virtual void Release() = 0;
  virtual std::size_t GetSize() = 0;
  virtual std::size_t GetPosition() = 0;
  // False (position unchanged) past the end.
  virtual bool SetPosition(std::size_t position) = 0;
  // Bytes copied, fewer at the end of the stream.
  virtual std::size_t ReadBlock(void* buffer, std::size_t size) = 0;
  // The whole content, GetSize() bytes; null when the stream is empty.
  virtual const unsigned char* GetContent() = 0;

 protected:
  virtual ~ICA_StreamReader() = default;
};

#endif  // VARNEL_PLATFORM_ICA_STREAMREADER_H_
