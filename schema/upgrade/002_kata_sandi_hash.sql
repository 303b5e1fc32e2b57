/* Passwords are kept as argon2id hashes of about a hundred characters; the first version kept 32
   digits of MD5, which stay valid until their user logs in next. */
ALTER TABLE `user` MODIFY `pwd` varchar(255) DEFAULT NULL;
