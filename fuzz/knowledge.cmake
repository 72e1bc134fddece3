# The three knowledge base readers, each followed by scoring on what it read.
vorlix_fuzz_target(statistics LIBS vorlix_knowledge)
vorlix_fuzz_target(creatures LIBS vorlix_knowledge)
vorlix_fuzz_target(questionnaire LIBS vorlix_knowledge)
