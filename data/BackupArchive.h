#pragma once
// The entries of the program's backup archive (".qvb"): the dump, and the rows per table the dump
// holds (added later: an archive without it is checked by its schema only).

inline constexpr const char *BackupDumpEntry = "backupdatabase.sql";
inline constexpr const char *BackupCountsEntry = "jumlahbaris.txt";
