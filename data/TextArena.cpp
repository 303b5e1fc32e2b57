/*
 * Copies texts into shared blocks of 256 KB. A text longer than a block gets an exact block of its
 * own. A handle packs the length, the block index and the offset, so At finds the bytes without
 * any lookup table.
 */
#include "data/TextArena.h"

#include <algorithm>
#include <cstring>

// A handle: bit 63 set (made), then the length, the block and the offset in the block.
TTextArena::THandle TTextArena::Add(QByteArrayView text) {
  // Texts are cut to 2^25-1 bytes so the length fits its field in the handle.
  const qsizetype length = std::min<qsizetype>(text.size(), (qsizetype(1) << LengthBits) - 1);
  size_t block;
  qsizetype offset = 0;
  if (length > BlockSize) {  // a block of its own
    m_blocks.push_back(TBlock{std::make_unique_for_overwrite<char[]>(size_t(length)), length});
    block = m_blocks.size() - 1;
  } else {
    // When the text does not fit what is left of the current block, a new block is started. The
    // leftover bytes of the old block are never used.
    if (m_filling == NoBlock || m_used + length > BlockSize) {
      m_blocks.push_back(TBlock{std::make_unique_for_overwrite<char[]>(size_t(BlockSize)), BlockSize});
      m_filling = m_blocks.size() - 1;
      m_used = 0;
    }
    block = m_filling;
    offset = m_used;
    m_used += length;
  }
  if (length > 0) std::memcpy(m_blocks[block].bytes.get() + offset, text.data(), size_t(length));
  // Bit 63 keeps even an empty text at block 0, offset 0 apart from None. For example, 5 bytes in
  // block 2 at offset 100 give (1<<63)|(5<<38)|(2<<18)|100.
  return (THandle(1) << 63) | (THandle(length) << (BlockBits + OffsetBits)) | (THandle(block) << OffsetBits) |
         THandle(offset);
}

QByteArrayView TTextArena::At(THandle handle) const {
  if (handle == None) return {};
  const qsizetype length = qsizetype((handle >> (BlockBits + OffsetBits)) & ((THandle(1) << LengthBits) - 1));
  const size_t block = size_t((handle >> OffsetBits) & ((THandle(1) << BlockBits) - 1));
  const qsizetype offset = qsizetype(handle & ((THandle(1) << OffsetBits) - 1));
  return {m_blocks[block].bytes.get() + offset, length};
}

void TTextArena::Clear() {
  m_blocks.clear();
  m_filling = NoBlock;
}

qsizetype TTextArena::Bytes() const {
  // Counts the vector's reserved slots as well as the bytes of every block.
  qsizetype bytes = qsizetype(m_blocks.capacity() * sizeof(TBlock));
  for (const TBlock &b : m_blocks) bytes += b.size;
  return bytes;
}
