/* The reference a till gives each sale, written in the sale's own transaction: when the answer to a
   save is lost the till looks it up to learn whether the sale was stored. A reference without a
   number was spent by a save that did not go through; no later save can use it. */
CREATE TABLE IF NOT EXISTS `jual_ref` (
  `ref` char(32) NOT NULL,
  `nonota` varchar(20) DEFAULT NULL,
  `dibuat` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`ref`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
