// The animation module's sources are added here.
