// The physics module's sources are added here.
