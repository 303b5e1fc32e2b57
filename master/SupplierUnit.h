#pragma once
// Suppliers: the browse window, its lookup and the record the lookup returns.

#include "framework/DataDtlForm.h"

#include <QVariant>

class QPlainTextEdit;
class TNumberEdit;

struct TDataSupplier {
  QVariant idsupplier;  // null when nothing was chosen
  QString nama, penanggungjawab, alamat, telp, fax;
  double maxpiutang = 0;
  double saldopiutang = 0;
};

class TfrmDataSupplier : public TfrmDataDtl {
  Q_OBJECT
public:
  explicit TfrmDataSupplier(QObject *owner = nullptr);

protected:
  // The required fields, then a name another supplier already has is confirmed first.
  void qryDaftarBeforePost() override;

private:
  // The window's controls; tests find them by their object names.
  QLineEdit *edtnama;
  QLineEdit *edtpenanggungjawab;
  QPlainTextEdit *edtalamat;
  QLineEdit *edttelp;
  TNumberEdit *edtmaxpiutang;
  QLineEdit *edtfax;
  QLineEdit *edtsaldopiutang;
  QLineEdit *edthppenanggungjawab;
};

void ShowDataSupplier();
TDataSupplier CariSupplier(const QString &keyword);
