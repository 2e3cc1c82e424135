// The prefs module's sources are added here.
