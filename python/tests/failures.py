"""The check the package's tests share: each call of a table fails with one taviform.Error."""

import taviform


def assert_each_fails(test, cases):
    """`cases` holds (what, call, number, description); each call must raise that Error."""
    for what, call, number, description in cases:
        with test.subTest(what):
            with test.assertRaises(taviform.Error) as raised:
                call()
            test.assertEqual(raised.exception.number, number)
            test.assertEqual(raised.exception.description, description)
