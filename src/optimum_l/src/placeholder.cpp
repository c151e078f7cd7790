// Replaced by the optimum-L prototype.
