"""The cluster choice of the Dask examples: a LocalCluster of `workers`
processes, or the workers of a running scheduler."""

import contextlib


@contextlib.contextmanager
def dask_client(workers, scheduler=None):
    from distributed import Client, LocalCluster

    if scheduler:
        client, cluster = Client(scheduler), None
    else:
        cluster = LocalCluster(n_workers=workers, threads_per_worker=1, dashboard_address=None)
        client = Client(cluster)
    try:
        yield client
    finally:
        client.close()
        if cluster is not None:
            cluster.close()


def map_documents(function, documents, *args, workers=2, scheduler=None):
    """`function(document, *args)` for every document, one task each, in order."""
    import dask.bag

    with dask_client(workers, scheduler):
        bag = dask.bag.from_sequence(documents, npartitions=max(1, len(documents)))
        return bag.map(function, *args).compute()
