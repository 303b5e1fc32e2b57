#pragma once
// Item categories (kategori): the browse window, its lookup (optionally narrowed, for example to
// one type) and the record it returns.

#include "framework/DataDtlForm.h"

#include <QVariant>

class QComboBox;

struct TDataKategoriBarang {
  QVariant idkategori;  // null when nothing was chosen
  QString tipe, kodekategori, kategori;
};

class TfrmDataKategoriBarang : public TfrmDataDtl {
  Q_OBJECT
public:
  explicit TfrmDataKategoriBarang(QObject *owner = nullptr);

private:
  // The window's controls; tests find them by their object names.
  QLineEdit *edtKodeKategori;
  QLineEdit *edtkategori;
  QComboBox *edttipe;
};

void ShowDataKategori();
// filter: a condition on the category's columns (for example "tipe='Barang'") the listed
// categories must meet as well as the keyword; not applied when starting a new one ("NewData").
TDataKategoriBarang CariKategori(const QString &keyword, const QString &filter = {});
