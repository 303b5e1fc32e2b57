#include "data/TextArena.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <vector>

// Every text comes back as it was given, whichever block it landed in: texts that fill a block to
// its last byte, one that no longer fits and starts the next, one larger than a block, empty ones.
TEST(TextArena, KeepsEveryTextAcrossBlocks) {
  TTextArena arena;
  const qsizetype block = 256 * 1024;
  const std::vector<QByteArray> texts = {
    "kopi bubuk 200g", QByteArray(), QByteArray(block - 15 - 1, 'a'), "x",  // block 1 filled exactly
    "teh celup",                                                          // starts block 2
    QByteArray(block + 10, 'b'),                                          // a block of its own
    "gula pasir 1 kg", QByteArray("caf\xc3\xa9")};
  std::vector<TTextArena::THandle> handles;
  for (const QByteArray &t : texts) handles.push_back(arena.Add(t));
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(handles[i], TTextArena::None);  // an empty text made is not "no text"
    EXPECT_EQ(arena.At(handles[i]).toByteArray(), texts[i]);
  }
  EXPECT_EQ(arena.At(handles[4]).data(), arena.At(handles[6]).data() - 9);  // the large one did not split block 2
  EXPECT_GE(arena.Bytes(), 3 * block);
  arena.Clear();
  EXPECT_LT(arena.Bytes(), 1024);
  EXPECT_EQ(arena.At(arena.Add("lagi")).toByteArray(), "lagi");
}
