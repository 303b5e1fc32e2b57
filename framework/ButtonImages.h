#pragma once
// The 16 x 16 button pictures every window shares (ilBtn), drawn in code, and a plain image list.

#include <QPixmap>
#include <QVector>

class TImageList {
public:
  int Count() const { return int(m_images.size()); }
  // An empty pixmap for an index without a picture.
  QPixmap Image(int index) const { return index >= 0 && index < Count() ? m_images[index] : QPixmap(); }
  void Add(const QPixmap &image) { m_images.push_back(image); }

private:
  QVector<QPixmap> m_images;
};

// Indexes of ilBtn.
enum NButtonImage {
  biClose = 0, biAdd = 1, biEdit = 2, biDelete = 3, biRefresh = 4, biView = 5, biPrint = 6, biSave = 7,
  biOK = 8, biCancel = 9, biSearch = 11, biLayout = 12, biToday = 13, biMonthStep = 14, biDayStep = 15,
  biFilter = 17,
  // The steps back: the forward pictures mirrored.
  biMonthBack = 18, biDayBack = 19
};

const TImageList &ButtonImages();
