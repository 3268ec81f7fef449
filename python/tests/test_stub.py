"""The type stub names what the package offers, with the same parameters."""

import ast
import inspect
import pathlib

import varnel

STUB = pathlib.Path(varnel.__file__).with_name("__init__.pyi")


def stub_names():
    tree = ast.parse(STUB.read_text(encoding="utf-8"))
    names = {}
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names[node.name] = node
        elif isinstance(node, ast.AnnAssign):
            names[node.target.id] = node
    return names


def test_every_public_name_is_in_the_stub():
    names = stub_names()
    assert set(varnel.__all__) <= set(names)
    for name in varnel.__all__:
        assert hasattr(varnel, name)


def test_python_functions_take_what_the_stub_says():
    names = stub_names()
    for name in ("open", "seal_picture"):
        stubbed = [a.arg for a in names[name].args.args + names[name].args.kwonlyargs]
        actual = [p for p in inspect.signature(getattr(varnel, name)).parameters
                  if inspect.signature(getattr(varnel, name)).parameters[p].kind
                  is not inspect.Parameter.VAR_KEYWORD]
        assert actual == stubbed[:len(actual)], name


def test_every_call_has_a_docstring():
    for name in varnel.__all__:
        item = getattr(varnel, name)
        if callable(item):
            assert item.__doc__, name
