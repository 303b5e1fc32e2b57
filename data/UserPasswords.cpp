/*
 * Hashes passwords with libsodium's argon2id and checks them against the stored `user.pwd`. MD5
 * digests from earlier are still accepted and are marked for rehashing. CheckUserPassword,
 * SetUserPassword and UpgradeUserPassword read and write that column.
 */
#include "data/UserPasswords.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

#include <sodium.h>

namespace {

// The settings libsodium names for interactive logins: 2 passes over 64 MiB.
const unsigned long long OpsLimit = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
const size_t MemLimit = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;

// sodium_init runs only once. If it failed, every later call raises again instead of retrying.
void initSodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) RaiseError("Pustaka sandi (libsodium) tidak dapat dipakai");
}

// Exactly 32 hexadecimal digits, in either letter case.
bool isMd5Digest(const QString &stored) {
  if (stored.size() != 32) return false;
  for (const QChar c : stored)
    if (!c.isDigit() && !(c.toLower() >= 'a' && c.toLower() <= 'f')) return false;
  return true;
}

QString storedPassword(int iduser, bool *found) {
  // found is false both when no such user exists and when pwd is null.
  auto q = OpenQuery("select pwd from `user` where iduser=" + QString::number(iduser));
  *found = !q->IsEmpty() && !q->IsNull("pwd");
  return *found ? q->AsString("pwd") : QString();
}

}  // namespace

QString HashPassword(const QString &password) {
  // The empty password stays empty, which is what EmptyPasswordSQL looks for.
  if (password.isEmpty()) return {};
  initSodium();
  const QByteArray utf8 = password.toUtf8();
  char out[crypto_pwhash_argon2id_STRBYTES];
  // The buffer size is libsodium's own constant for the text form. Failure is reported as lack of
  // memory, given the 64 MiB the hash asks for.
  if (crypto_pwhash_argon2id_str(out, utf8.constData(), quint64(utf8.size()), OpsLimit, MemLimit) != 0)
    RaiseError("Password tidak dapat disimpan: memori tidak cukup");
  return QString::fromLatin1(out);
}

bool PasswordMatches(const QVariant &stored, const QString &password) {
  if (stored.isNull()) return false;
  const QString text = stored.toString();
  // An empty stored form matches only the empty password.
  if (text.isEmpty()) return password.isEmpty();
  if (isMd5Digest(text)) {
    const QByteArray a = text.toUpper().toLatin1(), b = MD5Hex(password).toLatin1();
    // sodium_memcmp takes the same time wherever the two digests differ.
    return sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
  }
  // Any other form never matches.
  if (!text.startsWith("$argon2")) return false;
  initSodium();
  const QByteArray hash = text.toLatin1(), utf8 = password.toUtf8();
  // The stored text carries its own salt and settings, so hashes made with older settings still
  // verify.
  return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

// The empty form is never rehashed, since it stands for no password.
bool PasswordNeedsRehash(const QString &stored) {
  if (stored.isEmpty()) return false;
  if (isMd5Digest(stored)) return true;
  initSodium();
  return crypto_pwhash_argon2id_str_needs_rehash(stored.toLatin1().constData(), OpsLimit, MemLimit) != 0;
}

// md5('') also covers an empty password stored as a digest.
QString EmptyPasswordSQL(const QString &column) { return "(" + column + "='' or " + column + "=md5(''))"; }

bool CheckUserPassword(int iduser, const QString &password) {
  bool found = false;
  const QString stored = storedPassword(iduser, &found);
  return found && PasswordMatches(stored, password);
}

void SetUserPassword(int iduser, const QString &password) {
  ExecSQL("update `user` set pwd=" + QuoteText(HashPassword(password)) + " where iduser=" + QString::number(iduser));
}

void UpgradeUserPassword(int iduser, const QString &stored, const QString &password) {
  if (!PasswordNeedsRehash(stored)) return;
  // The pwd=stored condition turns the update into a no-op when the password was changed after
  // this login read it.
  ExecSQL("update `user` set pwd=" + QuoteText(HashPassword(password)) + " where iduser=" + QString::number(iduser) +
          " and pwd=" + QuoteText(stored));
}
