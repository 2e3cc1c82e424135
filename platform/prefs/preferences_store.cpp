// Implemented with SQLite; see preferences_store.h.
