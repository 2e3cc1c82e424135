// The audio module's sources are added here.
