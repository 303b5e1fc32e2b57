/*
 * Appends ESC/POS command bytes to m_bytes. Every command returns *this so calls can be chained,
 * and Bytes() hands over the buffer. Only Line and Image add content; PrinterText reduces text to
 * printable ASCII.
 */
#include "pos/EscPos.h"

#include <initializer_list>

namespace {

constexpr char ESC = 0x1b, GS = 0x1d, LF = 0x0a;

void put(QByteArray &bytes, std::initializer_list<char> command) {
  for (char c : command) bytes += c;
}

}  // namespace

QByteArray TEscPos::PrinterText(const QString &text) {
  QByteArray out;
  // KD form splits "é" into "e" plus a combining accent, and the accent is skipped. Anything
  // outside 0x20 to 0x7e, including tab and newline, becomes '?', so "café\n" gives "cafe?".
  for (QChar c : text.normalized(QString::NormalizationForm_KD)) {
    const char16_t u = c.unicode();
    if (c.category() == QChar::Mark_NonSpacing) continue;  // the accent of a decomposed letter
    out += u >= 0x20 && u < 0x7f ? char(u) : '?';
  }
  return out;
}

TEscPos &TEscPos::Initialise() {
  put(m_bytes, {ESC, '@'});
  return *this;
}

TEscPos &TEscPos::Align(NAlign align) {
  put(m_bytes, {ESC, 'a', char(align)});
  return *this;
}

TEscPos &TEscPos::Bold(bool on) {
  put(m_bytes, {ESC, 'E', char(on ? 1 : 0)});
  return *this;
}

TEscPos &TEscPos::DoubleSize(bool on) {
  put(m_bytes, {GS, '!', char(on ? 0x11 : 0x00)});
  return *this;
}

TEscPos &TEscPos::Line(const QString &text) {
  m_bytes += PrinterText(text);
  m_bytes += LF;
  return *this;
}

TEscPos &TEscPos::Feed(int lines) {
  // The count is a single byte, so Feed(300) feeds 255 lines and a negative count feeds none.
  put(m_bytes, {ESC, 'd', char(qBound(0, lines, 255))});
  return *this;
}

TEscPos &TEscPos::Image(const QImage &image, int maxWidthDots) {
  if (image.isNull()) return *this;
  QImage gray = (image.width() > maxWidthDots ? image.scaledToWidth(maxWidthDots, Qt::SmoothTransformation) : image)
                    .convertToFormat(QImage::Format_Grayscale8);
  // The width rounds up to whole bytes: 385 dots give 49 bytes, and the 7 bits past the edge stay
  // 0, which is white. Width and height follow as low byte then high byte.
  const int widthBytes = (gray.width() + 7) / 8, height = gray.height();
  put(m_bytes, {GS, 'v', '0', 0});
  m_bytes += char(widthBytes & 0xff);
  m_bytes += char(widthBytes >> 8);
  m_bytes += char(height & 0xff);
  m_bytes += char(height >> 8);
  for (int y = 0; y < height; ++y) {
    const uchar *row = gray.constScanLine(y);
    for (int xb = 0; xb < widthBytes; ++xb) {
      uchar byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = xb * 8 + bit;
        // The high bit is the leftmost dot; a pixel below 128 sets its bit and prints black.
        if (x < gray.width() && row[x] < 128) byte |= uchar(0x80 >> bit);
      }
      m_bytes += char(byte);
    }
  }
  m_bytes += LF;
  return *this;
}

TEscPos &TEscPos::Cut() {
  put(m_bytes, {GS, 'V', 66, 3});
  return *this;
}

TEscPos &TEscPos::KickDrawer() {
  // Pin 2, on for 50 ms and off for 500 ms (the units are 2 ms).
  put(m_bytes, {ESC, 'p', 0, 25, char(250)});
  return *this;
}
