var s = "/* not */";/* c */go();
