// Content built from assets/.
