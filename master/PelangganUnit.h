#pragma once
// Customers (pelanggan) with the price level their sales use: browse window, lookup, direct read.

#include "framework/DataDtlForm.h"

#include <QVariant>

class QComboBox;
class QPlainTextEdit;

struct TDataPelanggan {
  QVariant idpelanggan;  // null when nothing was chosen or found
  QVariant idharga;
  QString noktp, nama, jeniskelamin, alamat, telp, pekerjaan;
};

class TfrmDataPelanggan : public TfrmDataDtl {
  Q_OBJECT
public:
  explicit TfrmDataPelanggan(QObject *owner = nullptr);

private:
  // The window's controls; tests find them by their object names.
  QLineEdit *edtnoktp;
  QLineEdit *edtnama;
  QPlainTextEdit *edtalamat;
  QLineEdit *edttelp;
  QComboBox *edtJenisKelamin;
  QLineEdit *edtpekerjaan;
  QComboBox *dbcbbidharga;
};

void ShowDataPelanggan();
TDataPelanggan CariPelanggan(const QString &keyword);
TDataPelanggan GetPelanggan(const QVariant &idPelanggan);
