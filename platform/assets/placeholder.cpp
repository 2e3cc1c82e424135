// The assets module's sources are added here.
