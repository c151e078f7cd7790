// Replaced by the output writers.
