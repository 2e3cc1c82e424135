// The render module's sources are added here.
