/* Un-posting a purchase finds the item's other purchases; the stock of an item in a warehouse on a
   past day is its kept balance less its rows after that day, found without reading its whole card. */
CREATE INDEX IF NOT EXISTS `ix_kodebarang` ON `belidetail` (`kodebarang`);
CREATE INDEX IF NOT EXISTS `ix_barang_tanggal` ON `kartu_stok` (`kodebarang`, `idgudang`, `tanggal`);
/* An item's sale lines are found by kodebarang_2 (kodebarang, idsatuan), which serves the item's
   foreign key too; an index on kodebarang alone only made every saved line write one more page. */
DROP INDEX IF EXISTS `kodebarang` ON `jualdetail`;
/* Every table has a primary key, which a cluster of servers needs to apply a change to the same
   row everywhere: the lines of returns get a row number of their own, hidden from SELECT * and from
   inserts without a column list. */
ALTER TABLE `returjual_detail` ADD COLUMN IF NOT EXISTS `idbaris` bigint NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY;
ALTER TABLE `returbeli_detail` ADD COLUMN IF NOT EXISTS `idbaris` bigint NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY;
