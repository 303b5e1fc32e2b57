#pragma once
// Commands of ESC/POS receipt printers as bytes: text in the printer's character set, emphasis,
// alignment, a raster image, the paper cut and the cash drawer's kick.

#include <QByteArray>
#include <QImage>
#include <QString>

class TEscPos {
public:
  enum NAlign { Left = 0, Center = 1, Right = 2 };

  TEscPos &Initialise();                 // ESC @: the printer's defaults
  TEscPos &Align(NAlign align);          // ESC a n
  TEscPos &Bold(bool on);                // ESC E n
  TEscPos &DoubleSize(bool on);          // GS ! n: twice as wide and high
  // The text and a line feed. Accents are dropped ("é" prints "e"); what is left outside ASCII
  // prints as "?", since code pages differ from printer to printer.
  TEscPos &Line(const QString &text);
  TEscPos &Feed(int lines);              // ESC d n
  // GS v 0: the image scaled down to maxWidthDots when wider, black where darker than mid-grey.
  TEscPos &Image(const QImage &image, int maxWidthDots);
  TEscPos &Cut();                        // GS V 66 n: feed up to the cutter, then a partial cut
  TEscPos &KickDrawer();                 // ESC p: a pulse on the drawer's pin 2
  const QByteArray &Bytes() const { return m_bytes; }

  // The text as the printer receives it.
  static QByteArray PrinterText(const QString &text);

private:
  QByteArray m_bytes;
};
