// The scene module's sources are added here.
