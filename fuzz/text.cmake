# Telling UTF-8 data files from Windows-1251 ones, and converting them.
vorlix_fuzz_target(utf8_text LIBS vorlix_config)
