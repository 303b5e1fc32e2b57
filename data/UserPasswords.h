#pragma once
// Passwords of table `user`. A password is stored as a salted, slow hash (argon2id, in libsodium's
// text form "$argon2id$v=19$m=...,t=...,p=...$salt$hash"); the empty password is stored as an empty
// text, which tells the user list who has none. Digests written by older versions (32 hexadecimal
// digits of MD5, in either letter case) still match once: the login replaces them with a hash.
// A password never appears in SQL text; only its stored form does.

#include <QString>
#include <QVariant>

// The stored form of a password: empty for the empty password, else a new argon2id hash (each call
// draws a new salt, so the same password gives another text every time).
QString HashPassword(const QString &password);
// True when password is the one whose stored form this is; a null never matches (no login).
bool PasswordMatches(const QVariant &stored, const QString &password);
// True when a stored form that matched should be written anew: an MD5 digest of an older version,
// or a hash made with weaker settings than HashPassword uses now.
bool PasswordNeedsRehash(const QString &stored);
// An SQL condition on a password column: true for the rows whose password is empty.
QString EmptyPasswordSQL(const QString &column);

// Whether password is the user's password as the database holds it now.
bool CheckUserPassword(int iduser, const QString &password);
// Stores password as the user's new password.
void SetUserPassword(int iduser, const QString &password);
// After a login that matched stored: writes a fresh hash of password when stored is of an older
// form, unless another workstation has changed the password meanwhile.
void UpgradeUserPassword(int iduser, const QString &stored, const QString &password);
