# Read by CTest after the discovered tests: the seeded property test plays three hundred games, about
# 200 s under the sanitizers with the whole suite running beside it, too close to the 300 s every other
# test gets.
set_tests_properties("QuickHandsProperty.RandomHandsNeverMakeOrLoseAPieceNorStackTwoOnACell"
                     PROPERTIES TIMEOUT 900)
