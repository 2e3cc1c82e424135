// The input module's sources are added here.
