#pragma once
// Texts kept one after another in large blocks: a list's search texts cost their bytes and an
// 8-byte handle a row, instead of an allocation (with its header) a row.

#include <QByteArrayView>
#include <QtGlobal>
#include <memory>
#include <vector>

class TTextArena {
public:
  // Where a text is kept; None (0) for no text. A text made, even an empty one, is never None.
  using THandle = quint64;
  static constexpr THandle None = 0;

  // Keeps a copy of text (cut at 32 MB) and returns its handle.
  THandle Add(QByteArrayView text);
  QByteArrayView At(THandle handle) const;  // empty for None
  // Drops every text; their handles are no longer valid.
  void Clear();
  qsizetype Bytes() const;  // the heap the blocks take

private:
  static constexpr int OffsetBits = 18, BlockBits = 20, LengthBits = 25;
  static constexpr qsizetype BlockSize = qsizetype(1) << OffsetBits;  // 256 KB
  struct TBlock {
    std::unique_ptr<char[]> bytes;
    qsizetype size;
  };
  static constexpr size_t NoBlock = size_t(-1);
  std::vector<TBlock> m_blocks;
  size_t m_filling = NoBlock;  // the block new texts go to
  qsizetype m_used = 0;        // bytes used in it
};
