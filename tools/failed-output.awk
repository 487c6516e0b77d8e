# Prints, from ctest's LastTest.log, the end of what each failed test printed.
# A CI log is often kept only by its tail, where the ctest summary names the
# failed tests but not why they failed.
function flush() {
    if (failed) {
        first = n > 60 ? n - 60 : 1
        print "==== " name
        for (i = first; i <= n; ++i) print lines[i]
    }
    n = 0; failed = 0
}
/^[0-9]+\/[0-9]+ Testing: / { flush(); name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", name); next }
/^Test Failed\.|^Test time.*\*\*\*|Exception:/ { failed = 1 }
{ lines[++n] = $0 }
END { flush() }
