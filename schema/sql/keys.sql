/* Secondary indexes for the program's own lookups: re-saving and un-posting a document find its
   stock-card rows by document number, scanners look items up by barcode, document lists select
   by date, and returns are found from the invoice they return. Safe to run again on an
   existing database. */
CREATE INDEX IF NOT EXISTS `ix_kodetransaksi` ON `kartu_stok` (`kodetransaksi`);
CREATE INDEX IF NOT EXISTS `ix_barcode` ON `barang` (`Barcode`);
CREATE INDEX IF NOT EXISTS `ix_tanggal` ON `jual` (`tanggal`);
CREATE INDEX IF NOT EXISTS `ix_tanggal` ON `beli` (`tanggal`);
CREATE INDEX IF NOT EXISTS `ix_tanggal` ON `returjual` (`tanggal`);
CREATE INDEX IF NOT EXISTS `ix_tanggal` ON `returbeli` (`tanggal`);
CREATE INDEX IF NOT EXISTS `ix_tanggal` ON `mutasistok` (`tanggal`);
CREATE INDEX IF NOT EXISTS `ix_tanggal` ON `stoktaking` (`tanggal`);
CREATE INDEX IF NOT EXISTS `ix_nonota` ON `returjual` (`nonota`);
CREATE INDEX IF NOT EXISTS `ix_nofaktur` ON `returbeli` (`nofaktur`);
