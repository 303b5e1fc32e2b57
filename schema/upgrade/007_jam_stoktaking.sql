/* The time of a stock count. A count is taken at a moment of its day: `jam` is that time (its date
   stays in `tanggal`), and each line keeps in `qtyada` the stock it was counted against, so that an
   opened count shows what was typed. A count stored before these columns has neither: it counts
   at the end of its day and its lines' stock is read again from the card. Both are hidden from
   SELECT * and from inserts without a column list, which other workstations may still send. */
ALTER TABLE `stoktaking` ADD COLUMN IF NOT EXISTS `jam` time DEFAULT NULL INVISIBLE;
ALTER TABLE `stoktaking_detail` ADD COLUMN IF NOT EXISTS `qtyada` decimal(19,4) DEFAULT NULL INVISIBLE;
