#pragma once
// Employees (karyawan) with their position: the browse window, its lookup and the direct read.

#include "framework/DataDtlForm.h"
#include "framework/EntryForm.h"

#include <QVariant>

class QComboBox;
class QPlainTextEdit;

struct TDataKaryawan {
  QVariant idkaryawan;  // null when nothing was chosen or found
  QVariant idjabatan;
  QString nik, nama, alamat, tptlahir, jabatan, noktp;
};

class TfrmDataKaryawan : public TfrmDataDtl {
  Q_OBJECT
public:
  explicit TfrmDataKaryawan(QObject *owner = nullptr);

  // Chooses the employee's position (only while adding or changing).
  void btnCariJabatanClick();

private:
  // The window's controls; tests find them by their object names.
  QLineEdit *edtKode;
  QLineEdit *edtNama;
  QPlainTextEdit *mmoAlamat;
  QLineEdit *edtTptLahir;
  QLineEdit *edtTglLahir;
  QComboBox *cbxJnsKelamin;
  QComboBox *cbxGolDarah;
  QLineEdit *edtNoTelp;
  QLineEdit *edtNoKTP;
  QLineEdit *edtJabatan;
  QToolButton *btnCariJabatan;
};

void ShowDataKaryawan();
TDataKaryawan CariKaryawan(const QString &keyword);
// CariKaryawan for a header field of an entry window.
THeaderChoice KaryawanChoice(const QString &keyword);
// The logged-in user's employee, for a new document; nothing when the user has none.
THeaderChoice UserKaryawan();
TDataKaryawan GetKaryawan(int idKaryawan);
