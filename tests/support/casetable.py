"""The verdict of a case of the checks' own tests (tests/layers/check_sources_test.py,
tests/support/check_statements_test.py): a tree the check must pass
(`expected` None), or one it must refuse with a text holding `expected`."""


def verdict(title, expected, refused, text):
    """What went wrong with the case, or None."""
    if expected is None and refused:
        return f"{title}: refused a sound tree:\n{text}"
    if expected is not None and not refused:
        return f"{title}: passed, expected a refusal holding \"{expected}\":\n{text}"
    if expected is not None and expected not in text:
        return f"{title}: refused without \"{expected}\":\n{text}"
    return None


def report(what, cases, failures):
    """Prints the failures and the count; the exit code."""
    for f in failures:
        print(f)
    print(f"{what}: {cases} cases, {len(failures)} failed")
    return 1 if failures else 0
