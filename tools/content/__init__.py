"""The content generator: every file under content/ that the game loads, from code and tables."""
