"""The program's texts that the end-to-end tests wait for and compare, and a session
started for a test: closed at the test's end, returned once the program shows its prompt."""
PROMPT = "Введите коэффициенты А,B и С"
HEADING = "Корни уравнения:"
CLOSING = "Нажмите ENTER"


def started(test, session):
    test.addCleanup(session.close)
    session.wait_for_text(PROMPT)
    return session
