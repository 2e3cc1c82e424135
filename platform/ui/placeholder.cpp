// The ui module's sources are added here.
